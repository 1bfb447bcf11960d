#pragma once

#include "OfficeConnection.h"
#include "UnoBridge.h"

#include <QString>
#include <exception>

namespace vorvel::office {

// Runs office calls; every failure becomes false with the reason, headed by
// what, kept in error. A runtime failure may mean the office died, which is
// checked at once: then officeLost() runs, which says so in error.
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
        error = QStringLiteral("%1：%2").arg(what, message(e));
    } catch (const css::uno::Exception& e) {
        error = QStringLiteral("%1：%2").arg(what, message(e));
    } catch (const std::exception& e) {
        error = QStringLiteral("%1：%2").arg(what, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

}  // namespace vorvel::office
