#include "Svg.h"
namespace art {
void addItems(Sink&) {}
void addInterface(Sink&) {}
void addScenery(Sink&) {}
}
