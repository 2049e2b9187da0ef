#!/usr/bin/env python3
"""Gives QEMU's human monitor, listening on a Unix socket, one command a line and waits for its
prompt after each; what the monitor answers goes to standard output.

    qemu_monitor.py SOCKET COMMAND...     e.g. qemu_monitor.py mon.sock "sendkey alt-1"
"""
import socket
import sys
import time

PROMPT = b"(qemu) "


def read_to_prompt(connection, deadline):
    answer = b""
    while not answer.endswith(PROMPT):
        connection.settimeout(max(0.1, deadline - time.monotonic()))
        chunk = connection.recv(4096)
        if not chunk:
            break
        answer += chunk
    return answer


def main():
    path, commands = sys.argv[1], sys.argv[2:]
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    deadline = time.monotonic() + 10
    while True:
        try:
            connection.connect(path)
            break
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)
    read_to_prompt(connection, time.monotonic() + 10)
    for command in commands:
        connection.sendall(command.encode() + b"\n")
        answer = read_to_prompt(connection, time.monotonic() + 10)
        sys.stdout.write(answer.decode(errors="replace").split("\r\n", 1)[-1][: -len(PROMPT)])


if __name__ == "__main__":
    main()
