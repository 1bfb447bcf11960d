#pragma once

#include "OfficeSettings.h"

namespace vorvel::office {

// Settles the private profile before the office starts on it: marks the
// installed version as seen, so a headless start skips the first-run graphics
// self-test (seconds at every start, since a headless office never records
// it), and turns off lock files, so the user's own LibreOffice can open a
// previewed copy that Vorvel's office still holds. Asian text of unmarked
// language is taken as simplified Chinese.
void prepareProfile(const OfficeSettings& settings);

}  // namespace vorvel::office
