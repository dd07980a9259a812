#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace lumidor {

/// A JSON value held apart, so a header that keeps one needs only the forward declaration.
/// Copies are deep, like a plain value; it always holds a value (null by default).
class JsonBox {
 public:
  JsonBox();
  JsonBox(const nlohmann::json& value);  // NOLINT: stands in for a plain value
  JsonBox(const JsonBox& other);
  JsonBox(JsonBox&& other);
  JsonBox& operator=(const JsonBox& other);
  JsonBox& operator=(JsonBox&& other);
  ~JsonBox();

  /// An empty object ({}).
  static JsonBox object();

  nlohmann::json& operator*() { return *value_; }
  const nlohmann::json& operator*() const { return *value_; }
  nlohmann::json* operator->() { return value_.get(); }
  const nlohmann::json* operator->() const { return value_.get(); }

 private:
  std::unique_ptr<nlohmann::json> value_;
};

}  // namespace lumidor
