// Controls that hand keys to their dialog: the small list and the key edit of the type-ahead find
// dialogs, which pass each other the keys the other handles, and a button that forwards every key.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace qv {

// Up, Down, Page Up, Page Down, Home and End: the keys that move in a list.
bool IsListMoveKey(int key);

// Keys other than the list's moves go to the dialog; one left click chooses, as a double click would,
// and the rest of that click, with the second click of a double click, reaches no other window.
class CSmallListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CSmallListBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The list's moves go to the dialog; other keys edit the text.
class CKeyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CKeyEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Every key pressed on the button is told to the dialog (message 1078 with the key), save Space,
// which still presses it. The dialog's own Tab, Return and Escape are the dialog's as ever.
class CKeyForwardButton : public QPushButton {
    Q_OBJECT
public:
    explicit CKeyForwardButton(const QString& text, QWidget* parent = nullptr);

signals:
    // The key, its modifiers and the text it types.
    void keyForwarded(int key, int modifiers, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qv
