#include "LaneOffice.h"

#include <algorithm>

namespace vorvel::office {

OfficeSettings laneOfficeSettings(const OfficeSettings& first, int lane)
{
    if (lane <= 0)
        return first;
    OfficeSettings settings = first;
    const QString suffix = QStringLiteral("-%1").arg(lane + 1);
    settings.pipeName += suffix;
    settings.profileFolder += suffix;
    // The kept name is the first office's; a further office that has to move
    // away from a socket it may not use moves on its own.
    settings.pipeNameFile.clear();
    return settings;
}

OfficeSettings withSharedMemoryLimit(OfficeSettings settings, int offices)
{
    const qint64 floor = qint64(400) * 1024 * 1024;
    if (offices > 1 && settings.restartAboveBytes > floor)
        settings.restartAboveBytes = std::max(settings.restartAboveBytes / 2, floor);
    return settings;
}

}  // namespace vorvel::office
