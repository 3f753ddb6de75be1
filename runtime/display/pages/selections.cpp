/*
 * Defines the three selections, which start at index 0 with no record.
 */
#include "runtime/display/pages/selections.h"

namespace runtime {

Selection DestinationImage;
Selection SourceImage;
Selection DisplayImage;

} // namespace runtime
