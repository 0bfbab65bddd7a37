# Writes a text file as Windows' Notepad reads it best: UTF-8 with a byte order mark and
# CR LF line ends. Usage: cmake -DINPUT=... -DOUTPUT=... -P windows_text.cmake
file(READ "${INPUT}" content)
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE "\n" "\r\n" content "${content}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${content}")
