import QtQuick
import Quenzal.UI
import Quenzal.Controls

// A tournament at the table: the panel of a player who qualified for the final and waits for it.
Node {
    name: "TableTournamentPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
}
