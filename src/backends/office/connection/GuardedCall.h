#pragma once

#include "OfficeConnection.h"
#include "UnoBridge.h"
#include "core/platform/DiskErrors.h"
#include "core/platform/Result.h"

#include <QString>
#include <exception>

namespace vorvel::office {

// The office's words for a failure, unless they tell of a full disk: then
// the operator's ("SfxBaseModel::impl_store ... Class:Space" says nothing).
inline QString officeFailureText(const QString& officeText)
{
    return platform::isOfficeDiskFull(officeText) ? QStringLiteral("磁盘已满，没有剩余空间，请腾出空间后再试") : officeText;
}

// Runs office calls (call gives a Result of any value); an exception becomes
// a failure whose reason is headed by what and whose detail is the office's
// own words. A runtime failure may mean the office died, which is checked at
// once: then officeLost(the office's words) gives the failure.
template <typename Call, typename Lost>
auto guardedOfficeCall(OfficeConnection& connection, const QString& what, Call call, Lost officeLost) -> decltype(call())
{
    const auto failedWith = [&](const QString& officeText) {
        return failed(QStringLiteral("%1：%2").arg(what, officeFailureText(officeText)), officeText);
    };
    try {
        return call();
    } catch (const css::uno::RuntimeException& e) {
        if (!connection.confirmAlive())
            return failed(officeLost(message(e)));
        return failedWith(message(e));
    } catch (const css::uno::Exception& e) {
        return failedWith(message(e));
    } catch (const std::exception& e) {
        return failedWith(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace vorvel::office
