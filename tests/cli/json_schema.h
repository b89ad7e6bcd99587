// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A checker for the part of JSON Schema that docs/json.schema.json uses: $ref into $defs, anyOf,
// type, enum, properties, required, additionalProperties false, items, minimum, maximum,
// minLength, maxItems and pattern. A keyword it does not know is itself an error, so that the
// schema cannot say more than is checked.

#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ringwald::cli::testing {

class JsonSchema {
 public:
  explicit JsonSchema(nlohmann::json schema) : m_schema(std::move(schema)) {}

  // What is wrong with `document` against definition `def` of $defs, one line per fault, each
  // naming the place ("/bouts/0/method: 'tko' is not one of ...").
  std::vector<std::string> check(const nlohmann::json& document, const std::string& def) const {
    std::vector<std::string> faults;
    checkNode(document, Def(def), "", faults);
    return faults;
  }

  const nlohmann::json& schema() const { return m_schema; }

 private:
  const nlohmann::json& Def(const std::string& name) const {
    static const nlohmann::json kMissing = {{"$comment", "missing"},
                                            {"enum", nlohmann::json::array()}};
    const auto& defs = m_schema.at("$defs");
    return defs.contains(name) ? defs.at(name) : kMissing;
  }

  static bool HasType(const nlohmann::json& value, const std::string& type) {
    if (type == "object") return value.is_object();
    if (type == "array") return value.is_array();
    if (type == "string") return value.is_string();
    if (type == "integer") return value.is_number_integer();
    if (type == "number") return value.is_number();
    if (type == "boolean") return value.is_boolean();
    if (type == "null") return value.is_null();
    return false;
  }

  void checkNode(const nlohmann::json& value, const nlohmann::json& rule, const std::string& at,
                 std::vector<std::string>& faults) const {
    static const std::set<std::string> kKnown = {
        "$comment", "$ref",       "anyOf",    "type",
        "enum",     "properties", "required", "additionalProperties",
        "items",    "minimum",    "maximum",  "minLength",
        "maxItems", "pattern"};
    const std::string place = at.empty() ? "/" : at;
    for (const auto& [keyword, _] : rule.items()) {
      if (!kKnown.count(keyword))
        faults.push_back(place + ": the checker has no '" + keyword + "'");
    }
    if (rule.contains("$ref")) {
      const std::string ref = rule["$ref"];
      const std::string prefix = "#/$defs/";
      if (ref.rfind(prefix, 0) != 0 || !m_schema["$defs"].contains(ref.substr(prefix.size()))) {
        faults.push_back(place + ": no definition " + ref);
        return;
      }
      checkNode(value, Def(ref.substr(prefix.size())), at, faults);
    }
    if (rule.contains("anyOf")) {
      bool fits = false;
      std::vector<std::string> why;
      for (const auto& choice : rule["anyOf"]) {
        std::vector<std::string> tried;
        checkNode(value, choice, at, tried);
        if (tried.empty()) fits = true;
        why.insert(why.end(), tried.begin(), tried.end());
      }
      if (!fits) {
        faults.push_back(place + ": fits none of the choices: " + value.dump());
        faults.insert(faults.end(), why.begin(), why.end());
      }
    }
    if (rule.contains("type")) {
      const nlohmann::json& type = rule["type"];
      bool fits = false;
      if (type.is_string()) fits = HasType(value, type);
      for (const auto& t : type.is_array() ? type : nlohmann::json::array()) {
        fits = fits || HasType(value, t);
      }
      if (!fits) {
        faults.push_back(place + ": " + value.dump() + " is not of type " + type.dump());
        return;
      }
    }
    if (rule.contains("enum")) {
      bool listed = false;
      for (const auto& choice : rule["enum"]) listed = listed || choice == value;
      if (!listed)
        faults.push_back(place + ": " + value.dump() + " is not one of " + rule["enum"].dump());
    }
    if (value.is_number()) {
      if (rule.contains("minimum") && value.get<double>() < rule["minimum"].get<double>())
        faults.push_back(place + ": " + value.dump() + " is below " + rule["minimum"].dump());
      if (rule.contains("maximum") && value.get<double>() > rule["maximum"].get<double>())
        faults.push_back(place + ": " + value.dump() + " is above " + rule["maximum"].dump());
    }
    if (value.is_string()) {
      const std::string text = value;
      if (rule.contains("minLength") && text.size() < rule["minLength"].get<std::size_t>())
        faults.push_back(place + ": '" + text + "' is too short");
      if (rule.contains("pattern") &&
          !std::regex_search(text, std::regex(rule["pattern"].get<std::string>())))
        faults.push_back(place + ": '" + text + "' does not match " + rule["pattern"].dump());
    }
    if (value.is_array()) {
      if (rule.contains("maxItems") && value.size() > rule["maxItems"].get<std::size_t>())
        faults.push_back(place + ": more than " + rule["maxItems"].dump() + " items");
      if (rule.contains("items")) {
        for (std::size_t i = 0; i < value.size(); ++i)
          checkNode(value[i], rule["items"], at + "/" + std::to_string(i), faults);
      }
    }
    if (value.is_object()) {
      const nlohmann::json properties =
          rule.contains("properties") ? rule["properties"] : nlohmann::json::object();
      for (const auto& name :
           rule.contains("required") ? rule["required"] : nlohmann::json::array()) {
        if (!value.contains(name))
          faults.push_back(place + ": no '" + name.get<std::string>() + "'");
      }
      for (const auto& [key, item] : value.items()) {
        if (properties.contains(key)) {
          checkNode(item, properties[key], at + "/" + key, faults);
        } else if (rule.contains("additionalProperties") && !rule["additionalProperties"]) {
          faults.push_back(place + ": key '" + key + "' is not in the vocabulary");
        }
      }
    }
  }

  nlohmann::json m_schema;
};

}  // namespace ringwald::cli::testing
