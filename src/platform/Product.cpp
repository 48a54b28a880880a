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

} // namespace zanvo
