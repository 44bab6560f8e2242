/*
 * Gives an entity its event bindings and its lifetime in the manager's pool. Init reads the "On"
 * object of a definition and splits each value into an action name and argument text. It takes the
 * action from the manager's action factory and binds it by event name. SendMessage and FireEvent
 * look an event up by its lower-cased name and run the bound action with the bound arguments
 * joined to the caller's parameters. ExitBase runs from both Exit and the destructor: it fires
 * "EntExit" and gives every bound action back to the factory before emptying the maps.
 */
#include "engine/entity/EntityBase.h"

#include "engine/entity/ActionBase.h"
#include "engine/entity/ActionFactory.h"
#include "engine/entity/EntityManager.h"
#include "engine/entity/EntityPool.h"
#include "engine/files/ObjectDef.h"
#include "engine/files/ObjectDefStore.h"
#include "base/StringUtil.h"

cEntity_Base::cEntity_Base(cEntity_Manager* manager, uint32_t typeWord)
    : details_(std::make_unique<Details>()) {
  details_->manager = manager;
  // Without a manager there is no factory, so Init binds nothing and no action is ever released.
  details_->actionFactory = manager ? manager->GetActionFactory() : nullptr;
  details_->type = typeWord;
}

cEntity_Base::~cEntity_Base() { ExitBase(); }

void* cEntity_Base::operator new(size_t bytes) { return entitypool::Allocate(bytes); }

void* cEntity_Base::operator new(size_t bytes, const std::nothrow_t&) noexcept {
  try {
    // Turns the pool's std::bad_alloc into the null that the nothrow form promises.
    return entitypool::Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void cEntity_Base::operator delete(void* block, size_t bytes) noexcept { entitypool::Free(block, bytes); }

CoreStatus cEntity_Base::Initialize() { return status::Fail; }

CoreStatus cEntity_Base::Exit() { return ExitBase(); }

CoreStatus cEntity_Base::ExitBase() {
  // Fired while the bindings still exist; a second Exit finds none.
  FireEvent(SelfWord(), "EntExit");
  for (auto& [event, action] : details_->eventActions) {
    if (action && details_->actionFactory) details_->actionFactory->ReleaseAction(action);
  }
  details_->eventActions.clear();
  details_->pointers.clear();
  details_->eventArguments.clear();
  return status::Ok;
}

void cEntity_Base::MarkForRemoval() {
  flags_ |= kEntityFlag_Remove;
  if (cEntity_Manager* manager = GetManager()) manager->NoteVisitWanted(this);
}

void cEntity_Base::SetUpdateFlag(bool on) {
  updateFlag_ = on ? 1 : 0;
  // Only turning the flag on needs a mark from the manager; the manager's walk clears marks left
  // on idle entities by itself.
  if (!on) return;
  if (cEntity_Manager* manager = GetManager()) manager->NoteVisitWanted(this);
}

JVector cEntity_Base::GetPosition() { return JVector(0.0f, 0.0f, 0.0f, 0.0f); }

bool cEntity_Base::Init(ObjectDef* definition) {
  if (!definition) return false;
  SetName(definition->name);
  // Only an object named "On" holds bindings; a setting of that name is
  // no binding list.
  ObjectDef* on = definition->children.FindChildObject("On");
  // Without an "On" object, "EntInit" is not fired, since nothing could be bound to it.
  if (!on) return true;
  for (const auto& [event, value] : on->GetValueMap()) {
    if (value.empty()) continue;
    // Splits at the first space or tab: "Play boom 3" gives action "Play" and arguments "boom 3",
    // while "Play" alone gives empty arguments.
    const size_t blank = value.find_first_of(" \t");
    std::string actionName = blank == std::string::npos ? value : value.substr(0, blank);
    std::string arguments = blank == std::string::npos ? std::string() : value.substr(blank + 1);
    cAction_Base* action = details_->actionFactory ? details_->actionFactory->GetAction(actionName) : nullptr;
    // An unknown action name, or no factory, leaves the event unbound without any error.
    if (!action) continue;
    BindEvent(event, action, std::move(arguments));
  }
  FireEvent(SelfWord(), "EntInit");
  return true;
}

void cEntity_Base::BindEvent(const std::string& eventName, cAction_Base* action, std::string arguments) {
  // Binding an event again gives the reference of the replaced action back.
  auto [it, inserted] = details_->eventActions.try_emplace(eventName, action);
  if (!inserted) {
    if (it->second && details_->actionFactory) details_->actionFactory->ReleaseAction(it->second);
    it->second = action;
  }
  // The argument text is replaced as well, so a rebound event keeps none of its old text.
  details_->eventArguments[eventName] = std::move(arguments);
}

bool cEntity_Base::InitFromFile(const std::string& fileName) {
  ObjectDefStore store;
  store.LoadFile(fileName);
  if (store.GetList().empty()) return false;
  // FindObject may give null, and Init then returns false.
  return Init(store.GetList().FindObject(fileName));
}

bool cEntity_Base::OnMessage(uintptr_t, uint32_t, uintptr_t) { return false; }

bool cEntity_Base::SendMessage(uintptr_t sender, std::string& eventName, const std::string& params) {
  str::ToLowerInPlace(eventName);
  // The lookup compares the lower-cased name exactly against the bound keys.
  const auto found = details_->eventActions.find(eventName);
  if (found == details_->eventActions.end() || !found->second) return false;
  // The joined text is built in a copy: the bound arguments stay as bound,
  // however often the event fires.
  std::string arguments = details_->eventArguments[eventName];
  // Bound "a 1" with params "b" gives "a 1|b"; when either is empty, the other passes alone.
  if (!arguments.empty() && !params.empty()) arguments += '|';
  arguments += params;
  return found->second->Execute(this, sender, arguments) == status::Ok;
}

void cEntity_Base::Update(float) {}

void cEntity_Base::SetName(std::string name) {
  details_->name = std::move(name);
  details_->lowerName = str::ToLower(details_->name);
}

bool cEntity_Base::FireEvent(uintptr_t sender, std::string_view eventName, const std::string& params) {
  std::string name(eventName);
  return SendMessage(sender, name, params);
}

cAction_Base* cEntity_Base::GetBoundAction(const std::string& eventName) const {
  // No case folding here, unlike SendMessage, so the caller passes the lower-case name.
  const auto it = details_->eventActions.find(eventName);
  return it == details_->eventActions.end() ? nullptr : it->second;
}
