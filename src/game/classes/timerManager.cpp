#include "game/classes/timerManager.h"

namespace lumidor {

eng::TimerId timerManager::add(double delayMs, std::function<void()> listener, int repeat) {
  eng::TimerId id = timers_.add(delayMs, std::move(listener), repeat);
  db.push_back(id);
  return id;
}

void timerManager::pauseAll() {
  for (eng::TimerId id : db)
    if (id != 0) timers_.pause(id);
}

void timerManager::resumeAll() {
  for (eng::TimerId id : db)
    if (id != 0) timers_.resume(id);
}

void timerManager::cancelAll() {
  // A cancelled timer's listener may not add to db, but a listener running now might: take the
  // list first so that nothing added meanwhile is lost or cancelled twice.
  std::vector<eng::TimerId> slots;
  slots.swap(db);
  for (eng::TimerId id : slots)
    if (id != 0) timers_.cancel(id);
  // The list keeps its room when nothing was added meanwhile: a timer started after this one
  // allocates nothing.
  if (db.empty()) {
    slots.clear();
    db.swap(slots);
  }
}

}  // namespace lumidor
