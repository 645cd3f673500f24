<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>商品详情</title><style>body{margin:0;font-family:sans-serif;background:#eeeeef;color:#333}header{background:#53ab3a;color:#fff;padding:16px}header h1{margin:0;font-size:20px}section{background:#fff;margin:10px;padding:12px;border-radius:6px}a.cmd{display:block;margin:8px 0;padding:10px;text-align:center;border:1px solid #53ab3a;border-radius:5px;color:#53ab3a;text-decoration:none}</style></head>
<body><header><h1>云南普洱茶</h1><p>¥168 · 机场提货</p></header>
<section><p>精选勐海古树茶，357克饼装，适合馈赠。</p><a class="cmd" href="../index.do">返回商城</a></section></body></html>
