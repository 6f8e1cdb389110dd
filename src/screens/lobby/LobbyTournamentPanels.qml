import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The tournament lobby: its sixteen players, its state and its way in and out.
Node {
    name: "LobbyTournamentPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
}
