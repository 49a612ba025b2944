#include "Svg.h"
namespace art {
void addWeapons(Sink&) {}
void addItems(Sink&) {}
void addInterface(Sink&) {}
void addScenery(Sink&) {}
}
