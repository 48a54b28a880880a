#pragma once

#include <QString>

namespace zanvo {

// These name the folders of settings and user data, so no language library may replace them.
constexpr QLatin1String kCompanyKey("Zanvoworks");
constexpr QLatin1String kProfileName("Zanvo Studio2");

QString GetProgramProductName();
QString GetProgramProductVersion();
// The company and legal notice that the program's version information names.
QString GetVersionCompanyName();
QString GetVersionLegalNotice();

} // namespace zanvo
