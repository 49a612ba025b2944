// Saving on the HUD: a centre message when progress is not being saved (and again every half
// minute while that lasts) and when saving starts failing; a notice when it works again.
#include "game/engine.h"
#include "runtime/prefs/Prefs.h"
#include "strings/Ui.h"

void engine::watchSaving() {
    SaveWatch& w = saveWatch;
    int now = 0;
    switch (rt::Prefs::instance().saving()) {
        case rt::Prefs::Saving::Saving: now = 0; break;
        case rt::Prefs::Saving::NotSaving: now = 1; break;
        case rt::Prefs::Saving::Failing: now = 2; break;
    }
    if (now != w.told) {
        w.noticeDue = true;
        w.told = now;
    } else if (now != 0 && frameCount >= w.remindAtFrame) {
        w.noticeDue = true;
    }
    if (!w.noticeDue) return;
    // A message or notice already up keeps its place: ours waits for it.
    if (now == 0) {
        if (noticeTimer > 0) return;
        showNotice(std::string(strings::ui::saveWorksAgain));
    } else {
        if (messageTimer > 0) return;
        showMessage(std::string(now == 1 ? strings::ui::saveNotSaving : strings::ui::saveFailing));
    }
    w.noticeDue = false;
    w.remindAtFrame = frameCount + SaveWatch::remindEvery;
}
