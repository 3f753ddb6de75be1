// The identities of key presses and releases (KeyEventCode) and the legacy key symbols the
// platform reports. A code of 0 to 255 is a code page 437 character, 256 to 65,535 a two-byte
// BIOS code (scan code x 256), 100,000 + n the key with legacy symbol n, 200,000 and up the
// runtime's own keys, and 0x40000000 + u a Unicode character outside code page 437.
#pragma once

#include <cstdint>

namespace runtime {

// Legacy key symbols (what platform::Event::keySymbol carries).
inline constexpr int SymbolBackspace = 8;
inline constexpr int SymbolTab = 9;
inline constexpr int SymbolEnter = 13;
inline constexpr int SymbolPause = 19;
inline constexpr int SymbolEscape = 27;
inline constexpr int SymbolDelete = 127;
inline constexpr int SymbolKeypad0 = 256;
inline constexpr int SymbolKeypad9 = 265;
inline constexpr int SymbolKeypadPoint = 266;
inline constexpr int SymbolKeypadSlash = 267;
inline constexpr int SymbolKeypadStar = 268;
inline constexpr int SymbolKeypadMinus = 269;
inline constexpr int SymbolKeypadPlus = 270;
inline constexpr int SymbolKeypadEnter = 271;
inline constexpr int SymbolUp = 273;
inline constexpr int SymbolDown = 274;
inline constexpr int SymbolRight = 275;
inline constexpr int SymbolLeft = 276;
inline constexpr int SymbolInsert = 277;
inline constexpr int SymbolHome = 278;
inline constexpr int SymbolEnd = 279;
inline constexpr int SymbolPageUp = 280;
inline constexpr int SymbolPageDown = 281;
inline constexpr int SymbolF1 = 282;
inline constexpr int SymbolF10 = 291;
inline constexpr int SymbolF11 = 292;
inline constexpr int SymbolF12 = 293;
inline constexpr int SymbolNumLock = 300;
inline constexpr int SymbolCapsLock = 301;
inline constexpr int SymbolScrollLock = 302;
inline constexpr int SymbolRightShift = 303;
inline constexpr int SymbolLeftShift = 304;
inline constexpr int SymbolRightCtrl = 305;
inline constexpr int SymbolLeftCtrl = 306;
inline constexpr int SymbolRightAlt = 307;
inline constexpr int SymbolLeftAlt = 308;
inline constexpr int SymbolSysReq = 317;
inline constexpr int SymbolBreak = 318;

// KeyEventCodes.
inline constexpr std::int32_t SymbolCodeBase = 100000; // + legacy symbol
inline constexpr std::int32_t CodeOfSymbol(int symbol) {
    return SymbolCodeBase + symbol;
}
inline constexpr std::int32_t CodeRightShift = CodeOfSymbol(SymbolRightShift);
inline constexpr std::int32_t CodeLeftShift = CodeOfSymbol(SymbolLeftShift);
inline constexpr std::int32_t CodeRightCtrl = CodeOfSymbol(SymbolRightCtrl);
inline constexpr std::int32_t CodeLeftCtrl = CodeOfSymbol(SymbolLeftCtrl);
inline constexpr std::int32_t CodeRightAlt = CodeOfSymbol(SymbolRightAlt);
inline constexpr std::int32_t CodeLeftAlt = CodeOfSymbol(SymbolLeftAlt);
inline constexpr std::int32_t CodeNumLock = CodeOfSymbol(SymbolNumLock);
inline constexpr std::int32_t CodeCapsLock = CodeOfSymbol(SymbolCapsLock);
inline constexpr std::int32_t CodeScrollLock = CodeOfSymbol(SymbolScrollLock);
inline constexpr std::int32_t CodePause = CodeOfSymbol(SymbolPause);
inline constexpr std::int32_t CodeSysReq = CodeOfSymbol(SymbolSysReq);
inline constexpr std::int32_t CodeBreak = CodeOfSymbol(SymbolBreak);
inline constexpr std::int32_t CodeF15 = CodeOfSymbol(296);
inline constexpr std::int32_t CodeKeypad0 = CodeOfSymbol(SymbolKeypad0);         // 100256
inline constexpr std::int32_t CodeKeypadPoint = CodeOfSymbol(SymbolKeypadPoint); // 100266
inline constexpr std::int32_t CodeKeypadEnter = CodeOfSymbol(SymbolKeypadEnter); // 100271

// Keypad digits 0 to 9 and the point arriving without a character (Num Lock off).
inline constexpr std::int32_t CodeBareKeypad0 = 200000;
inline constexpr std::int32_t CodeBareKeypadPoint = 200010;
inline constexpr std::int32_t CodeScrollLockOn = 200011; // held while Scroll Lock is on
inline constexpr std::int32_t CodeInsertModeOn = 200012; // held while insert mode is on
inline constexpr std::int32_t CodeNulKey = 200013;       // what a code of 0 becomes
inline constexpr std::int32_t CodeInsert = 0x5200;
inline constexpr std::int32_t CodeUnicodeBase = 0x40000000; // + a code point outside page 437

// The two-byte BIOS code of a scan code.
inline constexpr std::int32_t TwoByteCode(int scan) {
    return scan * 256;
}

// Scan codes of the keypad digits 0 to 9 and the point, as their keys act with Num Lock off.
inline constexpr std::uint8_t KeypadScans[11] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 83};

} // namespace runtime
