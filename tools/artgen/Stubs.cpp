#include "Svg.h"
namespace art {
void addInterface(Sink&) {}
void addScenery(Sink&) {}
}
