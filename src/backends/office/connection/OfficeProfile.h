#pragma once

#include "OfficeSettings.h"

#include <QString>
#include <functional>

namespace vorvel::office {

// Settles the private profile before the office starts on it: marks the
// installed version as seen, so a headless start skips the first-run graphics
// self-test (seconds at every start, since a headless office never records
// it), and turns off lock files, so the user's own LibreOffice can open a
// previewed copy that Vorvel's office still holds. Asian text of unmarked
// language is taken as simplified Chinese.
// installation is the office's profile folder (installationForStart()).
void prepareProfile(const OfficeSettings& settings, const QString& installation);

// The folder the office keeps its own profile in (its user installation),
// under a fresh random name at every start: the office names its
// single-instance socket in the shared /tmp after that folder, so no other
// account can know the name before the office has made it, nor take it
// first. A name whose socket is there already is passed over; when another
// account's file was in the way, notice tells the operator. The profile
// moves along, and an older profile kept directly in the profile folder
// ("user") moves in. The folder is this account's only. An empty folder
// when no free name was found.
struct Installation {
    QString folder;
    QString notice;
};
QString randomInstallationName();
Installation installationForStart(const QString& profileFolder,
                                  const std::function<QString()>& freshName = randomInstallationName);

}  // namespace vorvel::office
