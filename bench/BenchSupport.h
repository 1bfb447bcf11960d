#pragma once

// What the bench programs share: their output lines and their own office.

#include "backends/office/connection/OfficeSettings.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace vorvel::bench {

// One figure as a "name: value" line.
inline void print(const char* name, double value)
{
    std::printf("%s: %.3f\n", name, value);
    std::fflush(stdout);
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// An office of the bench's own: its pipe, and a profile in `folder`.
inline office::OfficeSettings benchOffice(const char* name, const QString& folder)
{
    office::OfficeSettings settings = office::OfficeSettings::forCurrentUser();
    settings.pipeName = QStringLiteral("vorvel-%1-%2").arg(QString::fromLatin1(name)).arg(::getpid());
    settings.pipeNameFile.clear();
    settings.profileFolder = folder + QStringLiteral("/profile");
    return settings;
}

}  // namespace vorvel::bench
