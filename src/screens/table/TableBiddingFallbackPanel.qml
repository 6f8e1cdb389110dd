import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The bid panel for a scene that has no designed one: the game and its bid total or highest bid, each
// seat's bid, and the bids 7 to 13 in two rows. Laid out small and shown at twice the size, so that its
// lines read and its buttons take a thumb on a phone.
Node {
    name: "UI_BiddingPanel_Runtime"
    anchoredPosition: Qt.point(0, 30)
    sizeDelta: Qt.point(520, 470)
    nodeScale: 2
    raycastTarget: true
    PictureItem { color: Qt.rgba(0.04, 0.035, 0.03, 0.92); radius: 12 }

    component Line: Label {
        color: Qt.rgba(1, 0.91, 0.72, 1)
        family: Theme.latinFont
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
    component BidButton: ButtonNode {
        id: bidButton
        property int bid: 7
        name: "BidButton_" + bid
        raycastTarget: true
        anchoredPosition: Qt.point(-165 + 110 * ((bid - 7) % 4), -70 - 66 * Math.floor((bid - 7) / 4))
        sizeDelta: Qt.point(86, 48)
        PictureItem { color: Qt.rgba(0.78, 0.55, 0.18, 0.95); radius: 8 }
        Line {
            name: "Label"
            text: bidButton.bid
            pixelSize: 24
            bold: true
            sizeDelta: Qt.point(82, 42)
        }
    }

    Line { name: "Title"; pixelSize: 30; bold: true; anchoredPosition: Qt.point(0, 190); sizeDelta: Qt.point(460, 42) }
    Line { name: "Status"; pixelSize: 21; anchoredPosition: Qt.point(0, 148); sizeDelta: Qt.point(460, 34) }
    Line { name: "SeatBid_0"; pixelSize: 20; anchoredPosition: Qt.point(0, 100); sizeDelta: Qt.point(420, 28) }
    Line { name: "SeatBid_1"; pixelSize: 20; anchoredPosition: Qt.point(0, 70); sizeDelta: Qt.point(420, 28) }
    Line { name: "SeatBid_2"; pixelSize: 20; anchoredPosition: Qt.point(0, 40); sizeDelta: Qt.point(420, 28) }
    Line { name: "SeatBid_3"; pixelSize: 20; anchoredPosition: Qt.point(0, 10); sizeDelta: Qt.point(420, 28) }

    BidButton { bid: 7 }
    BidButton { bid: 8 }
    BidButton { bid: 9 }
    BidButton { bid: 10 }
    BidButton { bid: 11 }
    BidButton { bid: 12 }
    BidButton { bid: 13 }
}
