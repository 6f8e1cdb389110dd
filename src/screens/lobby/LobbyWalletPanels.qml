import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The wallet: the deposit and withdrawal panels and the popup of their result.
Node {
    name: "LobbyWalletPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
}
