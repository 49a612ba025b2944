// The options window behind the pause button: five on/off options, each a pair of switches,
// and two close buttons. A switch changes its option at once; every click saves the options.
#include "data/Qwerty.h"
#include "game/EngineUtil.h"
#include "game/engine.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/render/SpriteRenderer.h"
#include "scene/SceneTools.h"
#include "scene/TouchButton.h"
#include "strings/Art.h"
#include "strings/Panels.h"
#include "strings/Ui.h"

namespace pn = strings::panels;
using namespace engine_util;

namespace {

// Ties each saved flag to the two renderers that show it and the two child names that are clicked,
// so building, drawing and clicking all run over one table. openOptionsPanel creates the window
// from its template on the first call, stores the switch renderers in optionsWindow and then draws
// the flags. After that, onOptionsPanelClick matches the clicked name against the table, writes
// the flag and redraws that pair. Closing hides the window, and the next opening shows the same
// object again.
struct Option {
    bool Qwerty::*flag;
    rt::Ref<rt::SpriteRenderer> OptionsWindow::*on;
    rt::Ref<rt::SpriteRenderer> OptionsWindow::*off;
    std::string_view onName, offName;
};

// Music, sound effects, auto-advance, particles, damage numbers.
const Option options[] = {
    {&Qwerty::opt_bgm, &OptionsWindow::optBgmOn, &OptionsWindow::optBgmOff, pn::optBgmOn, pn::optBgmOff},
    {&Qwerty::opt_sfx, &OptionsWindow::optSfxOn, &OptionsWindow::optSfxOff, pn::optSfxOn, pn::optSfxOff},
    {&Qwerty::opt_autoAdvance, &OptionsWindow::optAutoAdvanceOn, &OptionsWindow::optAutoAdvanceOff,
     pn::optAutoAdvanceOn, pn::optAutoAdvanceOff},
    {&Qwerty::opt_particle, &OptionsWindow::optParticleOn, &OptionsWindow::optParticleOff, pn::optParticleOn,
     pn::optParticleOff},
    {&Qwerty::opt_damageNumber, &OptionsWindow::optDamageNumberOn, &OptionsWindow::optDamageNumberOff,
     pn::optDamageNumberOn, pn::optDamageNumberOff},
};

// Both switches share the same two pictures, and the lit one marks the current value: with value
// false the "off" switch gets the lit sprite and the "on" switch the dim one. An empty reference
// is passed over, so a pair with one switch missing still draws the other.
void showPair(OptionsWindow& w, const Option& o, bool value) {
    auto lit = SceneTools::loadSprite(strings::spriteSwitchOn);
    auto dim = SceneTools::loadSprite(strings::spriteSwitchOff);
    if (auto* r = (w.*o.on).get()) r->sprite = value ? lit : dim;
    if (auto* r = (w.*o.off).get()) r->sprite = value ? dim : lit;
}

}  // namespace

void engine::openOptionsPanel() {
    OptionsWindow& w = optionsWindow;
    // 1
    isOptionsOpen = true;
    // 2
    if (w.optionsPanel) {
        // The window is kept between openings, so nothing is looked up or redrawn here; the
        // switches show what the last click or refresh left on them.
        w.optionsPanel->setActive(true);
        return;
    }
    // 3
    rt::Object* panel = object()->scene().instantiate(pn::optionsTemplate, canvas_popup.get());
    if (!panel) {
        rt::Log::errorf("options window template {} is missing", pn::optionsTemplate);
        return;
    }
    panel->transform().setLocalScale({1, 1, 1});
    w.optionsPanel = panel;
    w.optionsPanelMover = panel->addComponent<TouchButton>();
    // 4
    for (const Option& o : options) {
        for (auto [field, name] : {std::pair{o.on, o.onName}, std::pair{o.off, o.offName}}) {
            rt::Object* s = panel->findChild(name);
            if (!s) {
                rt::Log::errorf("options window has no switch {}", name);
                // The reference stays empty and showPair skips it; the remaining switches are
                // still set up.
                continue;
            }
            w.*field = s->getComponent<rt::SpriteRenderer>();
            makeTouchButton(s);
        }
    }
    // 5
    for (std::string_view name : {pn::optionsClose, pn::optionsResume}) {
        rt::Object* c = panel->findChild(name);
        if (!c) continue;
        auto* tb = c->getComponent<TouchButton>();
        // Added only when the template's button has none, so a button does not end up with two.
        if (!tb) tb = c->addComponent<TouchButton>();
        tb->enableClicks();
    }
    // 6
    refreshOptionSwitches();
}

// Needs the renderer references, so openOptionsPanel calls it after its lookup loop.
void engine::refreshOptionSwitches() {
    const Qwerty& q = *Qwerty::getCurrent();
    for (const Option& o : options) showPair(optionsWindow, o, q.*o.flag);
}

void engine::onOptionsPanelClick(const std::string& name) {
    Qwerty& q = *Qwerty::getCurrent();
    if (name == pn::optionsClose || name == pn::optionsResume) {
        isPaused = false;
        isOptionsOpen = false;
        setActive(optionsWindow.optionsPanel, false);
        playThrough(buttonPause, strings::clipClose);
    } else {
        for (const Option& o : options) {
            // Either name of the pair selects the option, and which one it was gives the value:
            // the "off" name stores false whatever the flag held before, so a repeated click
            // changes nothing.
            if (name != o.onName && name != o.offName) continue;
            bool value = name == o.onName;
            q.*o.flag = value;
            showPair(optionsWindow, o, value);
            // The music always plays; the option only mutes it.
            if (o.flag == &Qwerty::opt_bgm)
                if (auto* m = bgmSource.get()) m->volume = value ? 0.4f : 0.f;
            break;
        }
        // After the change: switching sound effects off is silent, switching them on is heard.
        playThrough(buttonPause, strings::clipClick);
    }
    q.saveOptions();
}
