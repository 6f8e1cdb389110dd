import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The paid tables: the fee cards and the panel that starts a paid table.
Node {
    name: "LobbyPaidTablePanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
}
