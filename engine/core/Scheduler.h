#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Runs per-frame updates and timed callbacks, all in scaled time: every tick's dt is multiplied by the
// global time scale (1 normal, 0.4 slow motion, 0 frozen).
//
// Entries belong to an owner node; they run only while the owner isActive() (in the running scene, not
// paused). The scheduler does not retain owners: a node unschedules itself when it is destroyed. Entries
// added or removed during a tick take effect safely (removed ones never run again; added ones run from the
// next tick).
//
// Cost: each node keeps the slots of its own update and callbacks, so unscheduling a node costs what it
// holds, not what the whole game has scheduled.
class Scheduler {
  public:
    static Scheduler& instance();

    // Priority of the engine's own per-frame work (the action runner); runs before every user update.
    static constexpr int kSystemPriority = -1000000;

    // dt in seconds of real (unscaled) time.
    void tick(float dtSeconds);

    // Global time scale, >= 0.
    void setTimeScale(float scale);
    [[nodiscard]] float timeScale() const { return timeScale_; }
    // Seconds of scaled time since the process started ticking.
    [[nodiscard]] double scaledTime() const { return scaledTime_; }

    // Per-frame update of `owner` with a priority (lower first; equal priorities in order of scheduling).
    // Scheduling the same owner again replaces its update.
    void scheduleUpdate(Node* owner, int priority, std::function<void(float)> update);
    void unscheduleUpdate(Node* owner);

    // Timed callback under (owner, key). interval 0 = every frame. repeat < 0 = forever, else runs
    // repeat + 1 times. delay before the first call. A callback may unschedule itself.
    void schedule(Node* owner, const std::string& key, std::function<void(float)> callback,
                  float intervalSeconds, int repeat, float delaySeconds);
    void unschedule(Node* owner, const std::string& key);
    [[nodiscard]] bool isScheduled(const Node* owner, const std::string& key) const;
    // Removes every update and callback of the owner.
    void unscheduleAll(Node* owner);

    // System updates without an owner (always active), e.g. the action runner. Returns an id.
    int addSystemUpdate(int priority, std::function<void(float)> update);
    void removeSystemUpdate(int id);

    // Forgets every owner's updates and timers and the time scale (tests). System updates stay.
    void reset();

  private:
    struct Update {
        Node* owner;
        int systemId;
        int priority;
        std::uint64_t order;
        std::function<void(float)> fn;
        bool dead;
    };
    struct Timer {
        Node* owner;
        std::string key;
        std::function<void(float)> fn;
        float interval;
        int repeatsLeft;  // < 0 forever
        float delay;
        float elapsed;
        bool delayDone;
        bool dead;
    };

    std::uint32_t newUpdate(Update entry);
    void killTimer(std::uint32_t slot);
    void compact();

    // Entries live in pools that never move them (a callback runs in place, even when it schedules
    // more); the lists hold pool slots in running order. Slots are recycled only by compact(), outside a
    // tick.
    std::deque<Update> updatePool_;
    std::deque<Timer> timerPool_;
    std::vector<std::uint32_t> freeUpdates_;
    std::vector<std::uint32_t> freeTimers_;
    std::vector<std::uint32_t> updates_;
    std::vector<std::uint32_t> pendingUpdates_;
    std::vector<std::uint32_t> timers_;
    std::vector<std::uint32_t> pendingTimers_;
    bool ticking_ = false;
    bool updatesDirty_ = false;
    std::uint64_t nextOrder_ = 0;
    int nextSystemId_ = 1;
    float timeScale_ = 1.0f;
    double scaledTime_ = 0.0;
};

}  // namespace engine
