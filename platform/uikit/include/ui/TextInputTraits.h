#pragma once
// UITextInputTraits: what a text field or text view asks of the keyboard.
// Kept as plain values; the keyboard stand-in reads them.

#include <cstdint>

namespace ui {

// UIKit's values.
enum class KeyboardType : std::uint8_t {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
    Twitter = 9,
    WebSearch = 10,
};
enum class ReturnKeyType : std::uint8_t {
    Default = 0,
    Go = 1,
    Google = 2,
    Join = 3,
    Next = 4,
    Route = 5,
    Search = 6,
    Send = 7,
    Yahoo = 8,
    Done = 9,
    EmergencyCall = 10,
};
enum class KeyboardAppearance : std::uint8_t { Default = 0, Dark = 1, Light = 2 };
enum class TextAutocapitalizationType : std::uint8_t { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class TextAutocorrectionType : std::uint8_t { Default = 0, No = 1, Yes = 2 };
enum class TextSpellCheckingType : std::uint8_t { Default = 0, No = 1, Yes = 2 };

struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    KeyboardAppearance keyboardAppearance = KeyboardAppearance::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::Default;
    TextSpellCheckingType spellCheckingType = TextSpellCheckingType::Default;
    bool enablesReturnKeyAutomatically = false;
    bool secureTextEntry = false;
};

}  // namespace ui
