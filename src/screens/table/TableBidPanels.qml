import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The two bid panels, above the hand and over the lower felt: Tarneeb 41's bids 2 to 13, and Classic
// Tarneeb 61's bids 7 to 13 with the pass. Each button's caption is its bid; the view binds them by it.
Node {
    name: "TableBidPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component BidButton: GoldButton {
        property int bid: 0
        property string game: ""
        name: "BTN_TarneebBid" + game + "_" + bid
        text: String(bid)
        pixelSize: 52
        sizeDelta: Qt.point(140, 130)
    }

    Panel {
        name: "Tarnib N"
        active: false
        title: "اختر طلبك"
        anchoredPosition: Qt.point(0, -450)
        sizeDelta: Qt.point(1040, 520)
        Repeater {
            model: 12
            BidButton {
                required property int index
                bid: 2 + index
                game: "41"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point((index % 6) * 156, -Math.floor(index / 6) * 150)
            }
        }
    }

    Panel {
        name: "Tarnib N 61"
        active: false
        title: "ارفع الطلب أو باس"
        anchoredPosition: Qt.point(0, -450)
        sizeDelta: Qt.point(1040, 520)
        Repeater {
            model: 7
            BidButton {
                required property int index
                bid: 7 + index
                game: "61"
                sizeDelta: Qt.point(215, 130)
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point((index % 4) * 235, -Math.floor(index / 4) * 150)
            }
        }
        GoldButton {
            name: "BTN_TarneebBid_Pass"
            text: "باس"
            quiet: true
            sizeDelta: Qt.point(215, 130)
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(0, 1)
            pivot: Qt.point(0, 1)
            anchoredPosition: Qt.point(3 * 235, -150)
        }
    }
}
