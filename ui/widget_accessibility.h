// How assistive technology (a screen reader over AT-SPI, or any client of Qt's
// accessibility interfaces) acts on the widget layer's controls. Qt's own
// interfaces change a radio button or a combo box's text as the program does,
// which runs no handler; here what assistive technology does on the user's
// behalf counts as the user's own pick or typing:
// - the Toggle and Press actions of a radio button select it as a click does,
//   running its handler once when it was not selected, and nothing when it was;
// - text inserted, deleted or replaced through the editable text of a combo
//   box's edit field is typing, which runs the box's change handler.
#pragma once

class QObject;

namespace ziwei {

// Gives `control` (a layer radio button, or the edit field of a layer combo
// box) the interface above. The control calls it at the end of its
// construction: Qt may already have made its own interface for the object
// while it was only a plain Qt widget, and that one is dropped.
void UseWidgetAccessibility(QObject& control);

}  // namespace ziwei
