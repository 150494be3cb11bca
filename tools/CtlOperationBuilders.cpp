/*
 * Makes the table entries of the tool from a name and a pointer to a receiver member function.
 * Each builder stands for one call shape: it declares the parameters and wraps the call in a
 * lambda that fetches the arguments by index. Those with an output write their key only after a
 * nonzero result, and the call's own return value is passed on unchanged. The declared kind and
 * the accessor in the lambda must agree, or fetching the argument throws.
 */
#include "tools/CtlOperationBuilders.h"

#include <charconv>
#include <cstdio>

#include "platform/Text.h"

namespace tools::ctl {
namespace {

// The mask has a fixed length, so it does not reveal how long the value is.
constexpr std::string_view kMasked = "***";

}  // namespace

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Widening a float directly shows its rounding: 1.2f becomes 1.2000000476837158. Writing the
// shortest text that identifies the float, "1.2", and reading that back as a double makes the JSON
// show 1.2.
double Shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // from_chars leaves its target alone when it fails, so the plainly widened value is the
  // fallback.
  double shortest = value;
  std::from_chars(text, end, shortest);
  return shortest;
}

void PutSecret(json& out, const char* key, const std::wstring& value, const CtlOptions& options) {
  // An empty value is shown even when secrets are hidden, which tells "not set" from "masked".
  out[key] = options.showSecrets || value.empty() ? Utf8(value) : std::string(kMasked);
}

// The member pointer is captured by value because the lambda is run long after the builder has
// returned.
Operation NoArguments(std::string_view name, int (R::*f)(), bool waitsForEpoch) {
  return {
      name, {}, waitsForEpoch, [f](R& r, const Arguments&, json&, const CtlOptions&) { return (r.*f)(); }};
}

Operation OneBool(std::string_view name, std::string_view parameter, int (R::*f)(bool)) {
  return {name, {{parameter, kBool}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Bool(0));
          }};
}

Operation OneInt(std::string_view name, std::string_view parameter, int (R::*f)(int)) {
  return {name, {{parameter, kInt}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Int(0));
          }};
}

Operation OneNumber(std::string_view name, std::string_view parameter, int (R::*f)(double)) {
  return {name, {{parameter, kNumber}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Number(0));
          }};
}

Operation OneText(std::string_view name, std::string_view parameter, int (R::*f)(const wchar_t*)) {
  return {name, {{parameter, kText}}, false, [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Text(0));
          }};
}

// The key is captured as a bare pointer, so it must outlive the operation; the entries pass string
// literals. A missing key means the call returned zero, whereas a printed 0 is a real reading.
Operation IntOut(std::string_view name, const char* output, int (R::*f)(int*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            int value = 0;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation BoolOut(std::string_view name, const char* output, int (R::*f)(bool*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            bool value = false;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation NumberOut(std::string_view name, const char* output, int (R::*f)(double*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            double value = 0;
            const int result = (r.*f)(&value);
            if (result) out[output] = value;
            return result;
          }};
}

Operation TextOut(std::string_view name, const char* output, int (R::*f)(std::wstring*)) {
  return {name, {}, false, [f, output](R& r, const Arguments&, json& out, const CtlOptions&) {
            std::wstring value;
            const int result = (r.*f)(&value);
            if (result) out[output] = Utf8(value);
            return result;
          }};
}

// The port is passed in and the answer is written through the second argument; the parameter name
// is fixed, so callers choose only the output key.
Operation PortIntOut(std::string_view name, const char* output, int (R::*f)(int, int*)) {
  return {name, {{"port", kInt}}, false, [f, output](R& r, const Arguments& a, json& out, const CtlOptions&) {
            int value = 0;
            const int result = (r.*f)(a.Int(0), &value);
            if (result) out[output] = value;
            return result;
          }};
}

// The three arguments keep the order of the member function: integer type, then name and
// description as wide text.
Operation Occupation(std::string_view name, int (R::*f)(int, const wchar_t*, const wchar_t*)) {
  return {name,
          {{"type", kInt}, {"name", kText}, {"description", kText}},
          false,
          [f](R& r, const Arguments& a, json&, const CtlOptions&) {
            return (r.*f)(a.Int(0), a.Text(1), a.Text(2));
          }};
}

// Builds the same entry as NoArguments; the separate name tells a reader of the table that the
// return value is the data asked for.
Operation ValueResult(std::string_view name, int (R::*f)(), bool waitsForEpoch) {
  return NoArguments(name, f, waitsForEpoch);
}

}  // namespace tools::ctl
