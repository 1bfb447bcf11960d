/*
 * Provides a gtest fixture that builds a TemplateBinding over a set.ini in a temporary program
 * folder, fake printers, fake dialogs and a fake shell. It records every templatePathChanged and
 * selectedPrinterChanged value so tests can check what the window was told. Tests write set.ini
 * through writeSettings, call startUp, and then drive the binding. They read its state, the
 * recorded signals and the raw set.ini bytes.
 */
#pragma once

#include "fakes/FakeDialogs.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeShell.h"
#include "core/settings/AnsiText.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "core/word/TemplateBinding.h"
#include "core/word/TemplateKey.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace vorvel::test {

// The printers installed; office-laser is the default at start-up.
inline const QString kCert = QStringLiteral("证书打印机");
inline const QString kSecond = QStringLiteral("vorvel-pdf-2");
inline const QString kOffice = QStringLiteral("office-laser");

// The template binding over fake printers, boxes and shell, with what it
// told the window to show.
class TemplateBindingTest : public ::testing::Test {
protected:
    // The installed list and the current default are set before any test calls startUp, so the
    // start-up default it reads is kOffice.
    TemplateBindingTest()
    {
        printers.installed = {kCert, kSecond, kOffice};
        printers.current = kOffice;
        QObject::connect(&binding, &TemplateBinding::templatePathChanged,
                         [this](const QString& path) { shownPaths.append(path); });
        QObject::connect(&binding, &TemplateBinding::selectedPrinterChanged,
                         [this](int index) { shownSelections.append(index); });
    }

    // Writes set.ini in the ansi encoding; settingsBytes returns the raw bytes undecoded, so tests
    // can compare whole files.
    void writeSettings(const QString& text) { folder.writeBytes(QStringLiteral("set.ini"), ansi::encode(text)); }
    QByteArray settingsBytes() const { return folder.readBytes(QStringLiteral("set.ini")); }
    // Gives the binding section with one key, templateKey(path)=printer, with CRLF endings; tests
    // append it after a [模板] section.
    QString bindingLine(const QString& path, const QString& printer) const
    {
        return QStringLiteral("[模板所用打印机]\r\n%1=%2\r\n").arg(templateKey(path), printer);
    }

    // The default is read before the binding loads, so the start-up default is taken while
    // printers.current still holds the value the test set.
    void startUp()
    {
        binding.readStartupDefaultPrinter();
        binding.loadTemplateBinding();
    }

    // Members are built in declaration order, so folder must come before settings and settings
    // before binding, which holds references to them.
    TempProgramFolder folder;
    SettingsFile settings{folder.path()};
    FakePrinters printers;
    FakeDialogs dialogs;
    FakeShell shell;
    TemplateBinding binding{settings, printers, dialogs, shell};
    QStringList shownPaths;
    QList<int> shownSelections;
};

}  // namespace vorvel::test
