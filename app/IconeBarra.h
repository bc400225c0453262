#pragma once
// The pictures of the main window's toolbar keys, drawn here until the icon catalogue gives
// them: "a" operators, "b" panels, "c" change of operator, "d" the main map, "e" event
// reception, "f" archive search, "g" synoptic panel, "t" cameras, "i" walk test, "h" help.
#include <QChar>
#include <QIcon>

namespace korb {

// The picture of toolbar key `tasto`; a null icon for a key the toolbar does not have.
QIcon IconaBarra(QChar tasto);
// The walk-test key's picture while a walk test runs: the walker with a red tick.
QIcon IconaWalkTestInCorso();

} // namespace korb
