/*
 * Gives each extra lane of a run its own office by adding a suffix to the first office's pipe and
 * profile.
 */
#include "LaneOffice.h"

namespace vorvel::office {

OfficeSettings laneOfficeSettings(const OfficeSettings& first, int lane)
{
    if (lane <= 0)
        return first;
    OfficeSettings settings = first;
    const QString suffix = QStringLiteral("-%1").arg(lane + 1);
    settings.pipeName += suffix;
    settings.profileFolder += suffix;
    return settings;
}

}  // namespace vorvel::office
