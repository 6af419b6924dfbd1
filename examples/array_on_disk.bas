' Saves an array of Longs and an array of Strings to files, loads them back into new arrays,
' and compares them element by element.  cd examples && orbeline array_on_disk.bas
Dim a(1 To 4) As Long
a(1) = 7: a(2) = -1: a(3) = 2147483647: a(4) = 0
saved = CARRAYONDISK("ARRAY.DAT", a, 0)
If saved <> 16 Then Error "saving the Longs gave" & Str$(saved)
Dim b(1 To 4) As Long
loaded = CARRAYONDISK("ARRAY.DAT", b, 1)
If loaded <> 16 Then Error "loading the Longs gave" & Str$(loaded)
? "Longs:"; b(1); b(2); b(3); b(4)
If a(1) <> b(1) Or a(2) <> b(2) Or a(3) <> b(3) Or a(4) <> b(4) Then Error "the Longs differ"

Dim s(0 To 2) As String
s(0) = "first line": s(1) = "": s(2) = "third, with a tab" & Chr$(9) & "inside"
Dim n As Long
written = CARRAYSTRINGONDISK("LINES.TXT", s, 0, n)
? "Strings saved:"; written; "bytes in"; n; "lines"
Dim t(0 To 3) As String
t(3) = "will be emptied"
read = CARRAYSTRINGONDISK("LINES.TXT", t, 1, n)
? "Strings loaded:"; read; "bytes from"; n; "lines"
If s(0) <> t(0) Or s(1) <> t(1) Or s(2) <> t(2) Or t(3) <> "" Then Error "the Strings differ"
r = CKILLFILE("ARRAY.DAT"): r = CKILLFILE("LINES.TXT")
? "ok"
