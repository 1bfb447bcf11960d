// The PDF joiner's contract kept by qpdf's joiner.

#include "backends/pdf/QpdfJoiner.h"
#include "core/platform/contracts/PdfJoinerContract.h"

namespace vorvel::test {

INSTANTIATE_TYPED_TEST_SUITE_P(QpdfJoiner, PdfJoinerContract, platform::QpdfJoiner);

}  // namespace vorvel::test
