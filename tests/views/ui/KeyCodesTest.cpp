// Qt keys to the virtual keys the frame's key tables use: shifted punctuation is the key it is typed on,
// so a menu key shown as ">" (Shift and ".") is found when the user types it.
#include "views/ui/KeyCodes.h"

#include "shell/KeyEditing.h"
#include "shell/KeyTable.h"
#include "support/ui/MenuKeyEvents.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(KeyCodes, ShiftedPunctuationIsTheKeyItIsTypedOn)
{
    struct Case {
        Qt::Key qtKey;
        const char* shown;
    };
    const Case cases[] = {{Qt::Key_Greater, ">"}, {Qt::Key_Less, "<"}, {Qt::Key_Plus, "+"}, {Qt::Key_Bar, "|"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::ShiftModifier, QString::fromLatin1(c.shown));
        const std::optional<ShortcutKey> shown = ParseShortcutText(c.shown);
        ASSERT_TRUE(shown);
        EXPECT_EQ(OemKeyToChar(WindowsKeyCode(event)), shown->key);
        EXPECT_EQ(KeyStateOf(event).shift, (shown->modifiers & kAccelShift) != 0);
    }
}

// Shift and a digit arrives as the character it types; the default keys give Shift+1 ... Shift+6 the
// date-range limits, so each typed character must find its command.
TEST(KeyCodes, ShiftedDigitsReachTheirDefaultKeys)
{
    struct Case {
        Qt::Key qtKey;
        const char* typed;
        uint16_t command;
    };
    const Case cases[] = {{Qt::Key_Exclam, "!", 26743},   {Qt::Key_QuoteDbl, "\"", 26744}, {Qt::Key_At, "@", 26744},
                          {Qt::Key_sterling, "\xa3", 26745}, {Qt::Key_NumberSign, "#", 26745}, {Qt::Key_Dollar, "$", 26746},
                          {Qt::Key_Percent, "%", 26747},  {Qt::Key_AsciiCircum, "^", 26748}};
    std::vector<AcceleratorKey> saved = KeyTable();
    KeyTable().clear();
    AddDefaultAccelerators(KeyTable(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::ShiftModifier, QString::fromLatin1(c.typed));
        EXPECT_EQ(FindAcceleratorCommand(WindowsKeyCode(event), ModifierState(KeyStateOf(event))), c.command);
    }
    // Without Shift the British "#" key keeps its own code.
    const QKeyEvent hash(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
    EXPECT_EQ(WindowsKeyCode(hash), 0xDEu);
    KeyTable() = saved;
}

// Each key text of the menu tables is read as the key a user presses for it: the menus can only find
// the item of a key they read. Delete, the arrows, Enter with Alt and "?" once read as no key at all,
// and Delete's own code is that of "." (which opens the directors' dealings).
TEST(KeyCodes, EveryKeyTextOfTheMenuTablesIsTheKeyPressedForIt)
{
    int keys = 0;
    for (const std::string& shown : test::MenuTableKeyTexts()) {
        SCOPED_TRACE(shown);
        const std::optional<test::MenuKeyPress> press = test::PressForMenuKeyText(shown);
        if (!press)
            continue;
        ASSERT_NE(press->key, Qt::Key_unknown) << "a key text the key tests do not know";
        const QKeyEvent event(QEvent::KeyPress, press->key, press->modifiers, press->text);
        const std::optional<ShortcutKey> parsed = ParseShortcutText(shown);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(TypedShortcutKey(WindowsKeyCode(event), KeyStateOf(event)), *parsed);
        ++keys;
    }
    EXPECT_GT(keys, 40);
    // Keys that type nothing never meet a character's code.
    const QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    const QKeyEvent fullStop(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    EXPECT_NE(TypedShortcutKey(WindowsKeyCode(del), {}), TypedShortcutKey(WindowsKeyCode(fullStop), {}));
    // Enter on the number pad is Enter too.
    const QKeyEvent padEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(ParseShortcutText("Alt+Enter"), TypedShortcutKey(WindowsKeyCode(padEnter), KeyStateOf(padEnter)));
}

// The number pad's keys come without Shift: its "+" is the "+" a menu shows as much as Shift and "="
// is, and its "-", "/" and "*" stay what they type.
TEST(KeyCodes, NumberPadKeysAreTheKeysTheyType)
{
    struct Case {
        Qt::Key qtKey;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{Qt::Key_Plus, "+", "+"}, {Qt::Key_Minus, "-", "-"}, {Qt::Key_Slash, "/", "/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QKeyEvent pad(QEvent::KeyPress, c.qtKey, Qt::KeypadModifier, QString::fromLatin1(c.typed));
        EXPECT_EQ(TypedShortcutKey(WindowsKeyCode(pad), KeyStateOf(pad)), ParseShortcutText(c.shown));
    }
    // "=" typed alone is not "+".
    const QKeyEvent equals(QEvent::KeyPress, Qt::Key_Equal, Qt::NoModifier, QStringLiteral("="));
    EXPECT_NE(TypedShortcutKey(WindowsKeyCode(equals), KeyStateOf(equals)), ParseShortcutText("+"));
}

} // namespace
} // namespace qv
