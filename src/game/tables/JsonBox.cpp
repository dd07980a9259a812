/*
 * Keeps a JSON value in its own heap allocation: each constructor allocates a fresh one, and
 * assignment writes into the one already there, so the pointer is never null.
 */
#include "game/tables/JsonBox.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace lumidor {

JsonBox::JsonBox() : value_(std::make_unique<nlohmann::json>()) {}
JsonBox::JsonBox(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonBox::JsonBox(const JsonBox& other) : JsonBox(*other) {}
// The moved-from box keeps a value (null), so it never holds nothing.
JsonBox::JsonBox(JsonBox&& other) : value_(std::make_unique<nlohmann::json>(std::move(*other))) {}
JsonBox& JsonBox::operator=(const JsonBox& other) {
  *value_ = *other;
  return *this;
}
JsonBox& JsonBox::operator=(JsonBox&& other) {
  *value_ = std::move(*other);
  return *this;
}
// Defaulted here, where nlohmann::json is a complete type, as unique_ptr needs to delete it.
JsonBox::~JsonBox() = default;

JsonBox JsonBox::object() { return JsonBox(nlohmann::json::object()); }

}  // namespace lumidor
