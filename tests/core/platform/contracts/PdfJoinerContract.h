/*
 * Defines a typed gtest contract for any PdfJoiner. join() writes the given PDFs into one output
 * file, replacing whatever was there. On failure it returns a reason and leaves the old output
 * untouched. Each test has its own Joiner and TempProgramFolder. write() puts a PDF of the given
 * page texts into that folder and returns the file's path.
 */
#pragma once

// What every PdfJoiner does, the fake as qpdf's. An implementation's test
// instantiates the suite with its joiner type:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qpdf, PdfJoinerContract, platform::QpdfJoiner);

#include "core/platform/PdfJoiner.h"
#include "support/PdfPages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace vorvel::test {

template <typename Joiner>
class PdfJoinerContract : public ::testing::Test {
protected:
    Joiner joiner;
    TempProgramFolder folder;

    QString write(const QString& name, const QStringList& pages)
    {
        folder.writeBytes(name, pdfOfPages(pages));
        return folder.file(name);
    }
};

TYPED_TEST_SUITE_P(PdfJoinerContract);

TYPED_TEST_P(PdfJoinerContract, ReadableInputsBecomeTheOutputAndNothingElse)
{
    const QStringList inputs = {this->write(QStringLiteral("甲.pdf"), {QStringLiteral("R1")}),
                                this->write(QStringLiteral("b.pdf"), {QStringLiteral("R2"), QStringLiteral("R3")})};
    // The output already exists with other bytes, so the test can see that it was replaced.
    this->folder.writeBytes(QStringLiteral("全部.pdf"), "the old one");
    const Result<> joined = this->joiner.join(inputs, this->folder.file(QStringLiteral("全部.pdf")));
    ASSERT_TRUE(joined) << joined.error().reason.toStdString();
    EXPECT_NE(this->folder.readBytes(QStringLiteral("全部.pdf")), "the old one");
    EXPECT_FALSE(this->folder.readBytes(QStringLiteral("全部.pdf")).isEmpty());
    // Only the two inputs and the output may remain, listed by name; no temporary or hidden file
    // may be left.
    EXPECT_EQ(QDir(this->folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("b.pdf"), QStringLiteral("全部.pdf"), QStringLiteral("甲.pdf")}));
}

TYPED_TEST_P(PdfJoinerContract, WhatCannotBeJoinedFailsAndLeavesTheOldOutput)
{
    const QString input = this->write(QStringLiteral("甲.pdf"), {QStringLiteral("R1")});
    const QString missing = this->folder.file(QStringLiteral("无此文件.pdf"));
    const struct {
        const char* name;
        QStringList inputs;
        QString output;
        QString named;  // what the reason names; empty: anything
    } cases[] = {
        {"no inputs", {}, this->folder.file(QStringLiteral("全部.pdf")), {}},
        {"an input that is not there", {input, missing}, this->folder.file(QStringLiteral("全部.pdf")), missing},
        {"an output in a folder that is not there", {input}, this->folder.file(QStringLiteral("无此文件夹/全部.pdf")), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the old output first, so every case starts from the same state.
        this->folder.writeBytes(QStringLiteral("全部.pdf"), "the old one");
        const Result<> joined = this->joiner.join(c.inputs, c.output);
        ASSERT_FALSE(joined);
        EXPECT_FALSE(joined.error().reason.isEmpty());
        // Every QString contains the empty QString, so cases that name nothing accept any reason.
        EXPECT_TRUE(joined.error().reason.contains(c.named)) << joined.error().reason.toStdString();
        EXPECT_EQ(this->folder.readBytes(QStringLiteral("全部.pdf")), "the old one");
        // Two entries means the input and the old output. A failed join leaves nothing else, not
        // even the missing folder.
        EXPECT_EQ(QDir(this->folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
            << "nothing is left beside the files";
    }
}

REGISTER_TYPED_TEST_SUITE_P(PdfJoinerContract, ReadableInputsBecomeTheOutputAndNothingElse,
                            WhatCannotBeJoinedFailsAndLeavesTheOldOutput);

}  // namespace vorvel::test
