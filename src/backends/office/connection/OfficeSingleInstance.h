#pragma once

#include <QString>

// The office's own single-instance pipe: a second office started on the same
// user installation hands its start arguments through it to the first one.
// The office names it after its user installation, in the shared temporary
// folder (/tmp/OSL_PIPE_<uid>_SingleOfficeIPC_<hash>).
namespace vorvel::office {

// The URL the office is given as its user installation folder
// (-env:UserInstallation), the one its pipe is named after.
QString installationUrl(const QString& installation);

// The name of the pipe the office makes for a start on installation, as the
// office computes it: the MD5 of the URL's UTF-16 code units, each byte in
// lower-case hex without a leading zero. Its socket is pipe::socketPath().
QString singleInstancePipeName(const QString& installation);

}  // namespace vorvel::office
