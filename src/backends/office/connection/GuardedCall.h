#pragma once

#include "OfficeConnection.h"
#include "UnoBridge.h"
#include "core/platform/DiskErrors.h"

#include <QString>
#include <exception>

namespace vorvel::office {

// Runs office calls; every failure becomes false with the reason, headed by
// what, kept in error. A runtime failure may mean the office died, which is
// checked at once: then officeLost() runs, which says so in error.
// The office's words for a failure, unless they tell of a full disk: then
// the operator's ("SfxBaseModel::impl_store ... Class:Space" says nothing).
inline QString officeFailureText(const QString& officeText)
{
    return platform::isOfficeDiskFull(officeText) ? QStringLiteral("磁盘已满，没有剩余空间，请腾出空间后再试") : officeText;
}

template <typename Call, typename Lost>
bool guardedCall(OfficeConnection& connection, QString& error, const QString& what, Call call, Lost officeLost)
{
    error.clear();
    try {
        return call();
    } catch (const css::uno::RuntimeException& e) {
        if (!connection.confirmAlive()) {
            officeLost();
            return false;
        }
        error = QStringLiteral("%1：%2").arg(what, officeFailureText(message(e)));
    } catch (const css::uno::Exception& e) {
        error = QStringLiteral("%1：%2").arg(what, officeFailureText(message(e)));
    } catch (const std::exception& e) {
        error = QStringLiteral("%1：%2").arg(what, officeFailureText(QString::fromLocal8Bit(e.what())));
    }
    return false;
}

}  // namespace vorvel::office
