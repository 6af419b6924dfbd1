' Compresses a file, expands it again, and checks by CRC-32 that nothing changed.
' Run it where tour.bas lies:  cd examples && orbeline compress_file.bas
source = "TOUR.BAS"
packed = "TOUR.CMP"
unpacked = "TOUR.OUT"

before = CFILECRC32(source, 0)
If before = -1 Then Error "cannot read " & source
size = CFILECOMPRESS(source, packed)
If size < 0 Then Error "compression failed with code" & Str$(size)
? source; " compressed into "; packed; ","; Str$(size); " bytes"
size = CFILEEXPAND(packed, unpacked)
If size < 0 Then Error "expansion failed with code" & Str$(size)
after = CFILECRC32(unpacked, 0)
? "CRC-32 before "; Hex$(before); ", after "; Hex$(after)
If before <> after Then Error "the expanded file differs from the source"

' The string form of the same codec, over a string built here.
Dim text As String
text = CCREATEANDFILL(600, "abc") & "the end"
Dim packed_text As String
packed_text = CSTRINGCOMPRESS(text)
? Len(text); "bytes pack into"; Len(packed_text); "and expand to"; Len(CSTRINGEXPAND(packed_text))
If CSTRINGCRC32(text) <> CSTRINGCRC32(CSTRINGEXPAND(packed_text)) Then Error "string round trip differs"
? "ok"
