#!/usr/bin/env python3
# A small HTTPS server on loopback for the network time tests. Prints its port, then serves:
#   /date  one Date header          /two   two Date headers (the second is the newer)
#   /none  no Date header           /hang  reads the request and never answers
#   /junk  a Date header of hostile length
#   anything else: 404 (with a Date header)
# It exits by itself after a minute, whatever happens to the test that started it.
import http.server
import os
import ssl
import sys
import threading
import time

DATE_A = "Tue, 02 Jan 2024 03:04:05 GMT"
DATE_B = "Wed, 03 Jan 2024 04:05:06 GMT"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def date_time_string(self, timestamp=None):
        return DATE_A

    def log_message(self, *args):
        pass

    def reply(self, code, extra, with_date=True):
        body = b"not the time\n"
        if with_date:
            self.send_response(code)
        else:
            self.send_response_only(code)
        for k, v in extra:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/date":
            self.reply(200, [])
        elif self.path == "/two":
            self.reply(200, [("Date", DATE_B)])
        elif self.path == "/none":
            self.reply(200, [], with_date=False)
        elif self.path == "/junk":
            self.reply(200, [("Date", "x" * 3000)])
        elif self.path == "/hang":
            time.sleep(30)
        else:
            self.reply(404, [])


def main():
    cert, key = sys.argv[1], sys.argv[2]
    threading.Timer(60, lambda: os._exit(0)).start()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
