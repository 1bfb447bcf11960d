/*
 * Checks how one set of office settings is turned into settings for several offices running side
 * by side. `laneOfficeSettings` keeps lane 0 as the settings given and gives every further lane a
 * pipe and profile of its own. `withSharedMemoryLimit` splits one restart limit among several
 * offices.
 */
#include "backends/office/connection/LaneOffice.h"

#include <gtest/gtest.h>

using namespace vorvel;

TEST(LaneOffice, EachLaneHasAPipeAndProfileOfItsOwn)
{
    office::OfficeSettings first;
    first.programFolder = QStringLiteral("/usr/lib/libreoffice/program");
    first.pipeName = QStringLiteral("vorvel-1000");
    first.profileFolder = QStringLiteral("/home/老师/.cache/vorvel/office-profile");
    first.pipeNameFile = QStringLiteral("/home/老师/.cache/vorvel/office-pipe");
    const office::OfficeSettings zero = office::laneOfficeSettings(first, 0);
    EXPECT_EQ(zero.pipeName, first.pipeName) << "the first lane is the program's office";
    EXPECT_EQ(zero.profileFolder, first.profileFolder);
    const office::OfficeSettings second = office::laneOfficeSettings(first, 1);
    // Lane 1 gets the suffix -2 and lane 3 gets -4: the suffix is the lane index plus one,
    // counting offices from 1.
    EXPECT_EQ(second.pipeName, QStringLiteral("vorvel-1000-2"));
    EXPECT_EQ(second.profileFolder, QStringLiteral("/home/老师/.cache/vorvel/office-profile-2"));
    EXPECT_EQ(second.sofficePath(), first.sofficePath());
    EXPECT_EQ(zero.pipeNameFile, first.pipeNameFile);
    EXPECT_TRUE(second.pipeNameFile.isEmpty()) << "a further office never moves the first one's kept name";
    EXPECT_EQ(office::laneOfficeSettings(first, 3).pipeName, QStringLiteral("vorvel-1000-4"));
}

TEST(LaneOffice, SeveralOfficesShareTheMemoryOneWasAllowed)
{
    constexpr qint64 mb = 1024 * 1024;
    // The cases expect an even split, 2000 MB over 2 giving 1000 MB. No share falls below the
    // smaller of the limit and 400 MB: 800 MB over 8 stays 400 MB, and 300 MB over 2 stays 300 MB.
    // A limit of 0 stays 0.
    const struct {
        qint64 limit;
        int offices;
        qint64 shared;
    } cases[] = {
        {800 * mb, 1, 800 * mb},   {800 * mb, 2, 400 * mb}, {800 * mb, 8, 400 * mb},
        {2000 * mb, 2, 1000 * mb}, {300 * mb, 2, 300 * mb}, {0, 2, 0},  // 0: never restarted
    };
    for (const auto& c : cases) {
        office::OfficeSettings settings;
        settings.restartAboveBytes = c.limit;
        EXPECT_EQ(office::withSharedMemoryLimit(settings, c.offices).restartAboveBytes, c.shared)
            << c.limit / mb << " MB, " << c.offices;
    }
}
