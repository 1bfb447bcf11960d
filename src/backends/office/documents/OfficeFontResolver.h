#pragma once

#include "backends/office/connection/OfficeSettings.h"
#include "core/platform/FontResolver.h"

#include <memory>

namespace vorvel::office {

// Resolves font names as Vorvel's office does: with fontconfig, reading the
// same configuration the office starts with (the typeface map of FontMap.h
// before the system's and the user's own), Chinese assumed where a template
// does not mark the language.
class OfficeFontResolver final : public platform::FontResolver {
public:
    explicit OfficeFontResolver(const OfficeSettings& settings);
    ~OfficeFontResolver() override;

    OfficeFontResolver(const OfficeFontResolver&) = delete;
    OfficeFontResolver& operator=(const OfficeFontResolver&) = delete;

    platform::FontMatch resolve(const QString& fontName) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vorvel::office
