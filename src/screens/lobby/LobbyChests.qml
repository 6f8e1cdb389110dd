import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The two chests of the lobby: the weekly chest and the elite chest, with their stars, timers and popups.
Node {
    name: "LobbyChests"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
}
