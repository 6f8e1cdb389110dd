import QtQuick
import Quenzal.UI

// Text in a rectangle: Arabic by default, right-aligned, wrapped rather than clipped.
Node {
    id: label
    property alias text: content.text
    property alias color: content.color
    property int pixelSize: Theme.bodyText
    property bool bold: false
    property string family: Theme.arabicFont
    property alias horizontalAlignment: content.horizontalAlignment
    property alias verticalAlignment: content.verticalAlignment
    property alias wrapMode: content.wrapMode
    sizeDelta: Qt.point(900, 80)

    Text {
        id: content
        textFormat: Text.PlainText
        color: Theme.textLight
        font.family: label.family
        font.pixelSize: label.pixelSize
        font.bold: label.bold
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }
}
