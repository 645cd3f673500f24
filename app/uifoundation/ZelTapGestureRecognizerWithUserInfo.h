/*
 * Attaches up to three independent values to a tap recogniser: a string, a dictionary and an
 * array. They stay with the recogniser until replaced, and setting one leaves the others alone.
 */
#pragma once
// A tap recogniser that carries the caller's data to its action.

#include <memory>
#include <optional>
#include <string>

#include "ns/Value.h"
#include "ui/TapGestureRecognizer.h"

class ZelTapGestureRecognizerWithUserInfo : public ui::TapGestureRecognizer {
    ZEL_OBJECT(ZelTapGestureRecognizerWithUserInfo, ui::TapGestureRecognizer)
public:
    // initWithTarget:action:.
    static std::shared_ptr<ZelTapGestureRecognizerWithUserInfo> createWithTarget(Action action);

    // nil until set.
    const std::optional<std::string>& stringValue() const { return stringValue_; }
    // Takes its argument by value and moves it in, so a caller can hand over a temporary without a
    // copy; nullopt clears the value.
    void setStringValue(std::optional<std::string> value) { stringValue_ = std::move(value); }
    const std::optional<ns::Dictionary>& dictionarygValue() const { return dictionarygValue_; }
    void setDictionarygValue(std::optional<ns::Dictionary> value) { dictionarygValue_ = std::move(value); }
    const std::optional<ns::Array>& arryValue() const { return arryValue_; }
    void setArryValue(std::optional<ns::Array> value) { arryValue_ = std::move(value); }

private:
    // An empty optional differs from an empty string, which counts as set.
    std::optional<std::string> stringValue_;
    std::optional<ns::Dictionary> dictionarygValue_;
    std::optional<ns::Array> arryValue_;
};
