/*
 * Supplies the program's name, version, company and legal notice as fixed strings;
 * ZANVO_PRODUCT_VERSION must expand to a string literal.
 */
#include "platform/Product.h"

namespace zanvo {

QString GetProgramProductName()
{
    return QStringLiteral("Zanvo Studio");
}

QString GetProgramProductVersion()
{
    return QStringLiteral(ZANVO_PRODUCT_VERSION);
}

QString GetVersionCompanyName()
{
    return kCompanyKey;
}

QString GetVersionLegalNotice()
{
    return QStringLiteral("Copyright (C) Zanvoworks. All rights reserved.");
}

} // namespace zanvo
