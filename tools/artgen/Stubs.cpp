/*
 * Gives addScenery an empty body, so calling it leaves the sink unchanged.
 */
#include "Svg.h"
namespace art {
void addScenery(Sink&) {}
}
