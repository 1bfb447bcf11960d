// What goes with each certificate: the photo, on a preview, a print or an
// export, and the copies and sides of the template's jobs.
#include "CommandsTest.h"
#include "core/word/TemplatePrintOptions.h"
#include "fakes/FakePdfJoiner.h"
#include "support/PagePng.h"

#include <gtest/gtest.h>

using namespace vorvel;
using namespace vorvel::test;

TEST_F(CommandsTest, OnlyThePreviewWithTheSwitchExactlyTruePlacesPhotos)
{
    prepare(kEight);
    // A photo for 丙, record 3, with the naming rule set to "2".
    folder.writeBytes(QStringLiteral("照片/丙.jpg"), test::whitePagePng(8));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    // Only the exact text 真 with a preview places a photo shape. 假, empty, 是 and a print of record
    // 3 place none.
    const struct {
        const char16_t* value;
        bool preview;
        int shapes;
    } cases[] = {{u"真", true, 1}, {u"假", true, 0}, {u"", true, 0}, {u"是", true, 0}, {u"真", false, 0}};
    for (const auto& c : cases) {
        // Shapes are cleared in each case, so the count belongs to that case's run alone.
        engine.shapes.clear();
        settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QString::fromUtf16(c.value));
        setRange(u"3", u"3");
        c.preview ? commands.previewRange() : commands.printRange();
        EXPECT_EQ(engine.shapes.size(), c.shapes) << QString::fromUtf16(c.value).toStdString() << c.preview;
    }
}

TEST_F(CommandsTest, JobsCarryTheCopiesAndSidesOfTheirTemplate)
{
    prepare(kEight);
    // Three copies on two sides along the long edge are stored for this template's path. Each job
    // of the run must carry them.
    platform::JobOptions options;
    options.copies = 3;
    options.sides = platform::JobOptions::Sides::TwoSidedLongEdge;
    ASSERT_TRUE(TemplatePrintOptions(settings).store(binding.templatePath(), options));
    setRange(u"1", u"2");
    commands.printRange();
    ASSERT_EQ(printers.jobs.size(), 2);
    EXPECT_EQ(printers.jobs.at(0).options, options);
    EXPECT_EQ(printers.jobs.at(1).options, options);

    // Another template has options of its own: none set, one copy on one side.
    folder.writeBytes(QStringLiteral("u.doc"), QByteArrayLiteral("|2|"));
    dialogs.fileAnswers = {folder.file(QStringLiteral("u.doc"))};
    // The file dialog's answer binds u.doc, which has no stored options. The range has walked to
    // 2, so record 2 prints with default JobOptions.
    binding.chooseTemplate();
    commands.printRange();
    EXPECT_EQ(printers.jobs.last().options, platform::JobOptions{});
}

TEST_F(CommandsTest, PrintedAndExportedCertificatesCarryThePhotoOnlyWhenBothSwitchesAreOn)
{
    prepare(kEight);
    FakePdfJoiner joiner;
    commands.setPdfJoiner(&joiner);
    folder.writeBytes(QStringLiteral("照片/丙.jpg"), test::whitePagePng(8));
    settings.write(QStringLiteral("照片设置"), QStringLiteral("命名规则"), QStringLiteral("2"));
    // A photo reaches prints and exports only when both switches are exactly 真. Then the print and
    // the export of record 3 each place one shape, giving 2.
    const struct {
        const char16_t* addPhoto;
        const char16_t* onPrints;
        int shapes;  // of a print and an export
    } cases[] = {{u"真", u"真", 2}, {u"真", u"假", 0}, {u"假", u"真", 0}, {u"真", u"", 0}};
    for (const auto& c : cases) {
        engine.shapes.clear();
        settings.write(QStringLiteral("照片设置"), QStringLiteral("添加照片"), QString::fromUtf16(c.addPhoto));
        settings.write(QStringLiteral("照片设置"), QStringLiteral("打印时也添加照片"), QString::fromUtf16(c.onPrints));
        setRange(u"3", u"3");
        commands.printRange();
        // Each export consumes one folder answer, so it is queued again in every case.
        dialogs.folderAnswers = {folder.file(QStringLiteral("pdf"))};
        setRange(u"3", u"3");
        commands.exportRange();
        EXPECT_EQ(engine.shapes.size(), c.shapes)
            << QString::fromUtf16(c.addPhoto).toStdString() << "/" << QString::fromUtf16(c.onPrints).toStdString();
    }
}
