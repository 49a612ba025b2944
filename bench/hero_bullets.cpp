// Hero bullets, headless: 300 bullets in flight against 300 enemies, the bullets' frame step
// only (no drawing, no enemy or hero steps). Each bullet that is done is launched again from
// Ted at a random enemy, so the field stays full: flights, hit tests over the 300 enemies,
// hits with their rolls and the hit rule, fades. Reports the time per step and the heap
// allocations per step.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "battle/unit_bullet.h"
#include "battle/unit_enemy.h"
#include "battle/unit_hero.h"
#include "data/Qwerty.h"
#include "game/Register.h"
#include "game/engine.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Register.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Screen.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/resources/Resources.h"

#include "support/BenchGame.h"

// Heap allocations, counted over the whole program.
#include "support/CountAllocations.h"

namespace {

namespace fs = std::filesystem;

struct BulletField {
    std::string dir = bench::makeTempDir();
    std::unique_ptr<rt::Scene> scene;
    engine* e = nullptr;
    unit_hero* ted = nullptr;
    std::vector<unit_enemy*> enemies;
    std::vector<unit_bullet*> bullets;

    BulletField(int enemyCount, int bulletCount) {
        scene = bench::openGame(dir);
        Qwerty* q = Qwerty::getCurrent();
        q->opt_particle = false;
        q->opt_damageNumber = false;
        scene->loadSceneFile("scenes/main");
        for (int i = 0; i < 3; ++i) frame();
        e = engine::getInstance();
        e->isGameStarted = true;
        ted = q->userHeroes[1].get();
        rt::Random::seed(11);

        // Enemies spread over the right of the field, standing still, too tough to die.
        const rt::Vec3 p = ted->transform().localPosition();
        for (int i = 0; i < enemyCount; ++i) {
            rt::Object* o = scene->createObject("benchEnemy", e->canvas_world.get());
            auto* en = o->addComponent<unit_enemy>();
            en->setEnabled(false);
            o->addComponent<rt::SpriteRenderer>();
            en->isEnemy = true;
            en->maxHP = big_int_tamsu(1e300);
            en->currentHP = big_int_tamsu(1e300);
            const float x = p.x + rt::Random::range(0.3f, 1.6f);
            const float y = rt::Random::range(0.2f, 1.4f);
            o->transform().setLocalPosition({x, y, y * 100});
            e->arrayActiveEnemy.push_back(en);
            enemies.push_back(en);
        }
        for (int i = 0; i < bulletCount; ++i) {
            unit_bullet* b = e->getPooledBullet();
            bullets.push_back(b);
            relaunch(b);
            // Spread the bullets over their flights.
            for (int k = 0; k < i % 40; ++k) b->onFrame();
        }
    }
    ~BulletField() {
        bench::closeGame(scene, dir);
    }
    void frame() {
        bench::stepFrame(*scene);
    }
    void relaunch(unit_bullet* b) {
        b->object()->setActive(true);
        unit_enemy* target = enemies[static_cast<size_t>(rt::Random::range(0, static_cast<int>(enemies.size()) - 1))];
        b->launch(ted, target, unit_bullet::bullet_normal);
    }
    // One logic step of every bullet; a bullet that is done flies again.
    void step() {
        e->playTime += 1.0 / 60;
        for (unit_bullet* b : bullets) {
            if (b->isDone) relaunch(b);
            b->onFrame();
        }
    }
};

void BM_HeroBulletsAgainstEnemies(benchmark::State& state) {
    BulletField f(300, 300);
    for (int i = 0; i < 120; ++i) f.step();  // into the steady state
    const long long before = bench::allocations();
    long long steps = 0;
    for (auto _ : state) {
        f.step();
        ++steps;
    }
    const long long made = bench::allocations() - before;
    state.counters["allocs/step"] = steps ? static_cast<double>(made) / static_cast<double>(steps) : 0;
    state.counters["bullets"] = static_cast<double>(f.bullets.size());
    state.counters["enemies"] = static_cast<double>(f.enemies.size());
}
BENCHMARK(BM_HeroBulletsAgainstEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
